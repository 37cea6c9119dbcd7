// What the fuzz targets share: a Qt application that keeps quiet, and the check of an invariant.
#pragma once

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace rv::fuzz {

// For LLVMFuzzerInitialize. Qt's readers warn about the broken input they meet; millions of lines
// would only slow the run.
inline int startQuietApplication(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

// A broken invariant is a finding: said, then an abort that the fuzzer records.
inline void require(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

} // namespace rv::fuzz
