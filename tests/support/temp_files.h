// A test's own temporary folder and a way to put a file into it.
#pragma once

#include "support/fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace rv::test {

class TempFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    // Writes bytes to name in the test's folder and returns the path.
    QString put(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        writeFile(path, bytes);
        return path;
    }
};

}  // namespace rv::test
