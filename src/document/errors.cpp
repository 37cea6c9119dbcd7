/*
 * Turns errno values into the window's short failure texts and into PlatformError values that
 * carry the number.
 */
#include "document/errors.h"

#include <cerrno>

namespace rv {

QString errnoText(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("File not found");
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return QStringLiteral("File access denied");
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("Disk full");
    case ELOOP:
        return QStringLiteral("Symbolic link loop");
    case ENAMETOOLONG:
        return QStringLiteral("File name too long");
    // An empty text marks an errno with no wording of its own, which errorFromErrno checks for.
    default:
        return QString();
    }
}

PlatformError errorFromErrno(int err)
{
    const QString text = errnoText(err);
    // A listed errno such as ENOSPC gives "Disk full"; an unlisted one such as EIO gives "I/O
    // error" followed by its number.
    return PlatformError(text.isEmpty() ? QStringLiteral("I/O error %1").arg(err) : text, err);
}

} // namespace rv
