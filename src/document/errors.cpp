#include "document/errors.h"

#include <cerrno>

namespace rv {

PlatformError errorFromErrno(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR: return PlatformError(QStringLiteral("File not found"));
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return PlatformError(QStringLiteral("File access denied"));
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return PlatformError(QStringLiteral("Disk full"));
    case ELOOP: return PlatformError(QStringLiteral("Symbolic link loop"));
    case ENAMETOOLONG: return PlatformError(QStringLiteral("File name too long"));
    default: return PlatformError(QStringLiteral("I/O error %1").arg(err));
    }
}

}  // namespace rv
