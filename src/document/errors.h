// Failures of file operations. A RejectedFile is a file the program refuses after its own checks
// (shown in a box titled "Error"); a PlatformError is a failure to open, read, write or decode a file
// (shown in a box titled "Rotavue", its text followed by a full stop). Both are thrown where the
// failure happens and caught once at the edge of the handler that started the operation.
#pragma once

#include <QString>
#include <stdexcept>

namespace rv {

class FileFailure : public std::runtime_error {
public:
    explicit FileFailure(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

class RejectedFile : public FileFailure {
public:
    using FileFailure::FileFailure;
};

class PlatformError : public FileFailure {
public:
    explicit PlatformError(const QString& text, int errorNumber = 0) : FileFailure(text), errorNumber_(errorNumber) {}
    // The errno value the failure came from, 0 when it has none (a refusal of the program's own).
    int errorNumber() const { return errorNumber_; }

private:
    int errorNumber_;
};

inline const QString kExtensionMessage = QStringLiteral("Input file extension must be .BMP");
inline const QString kSizeMessage = QStringLiteral("Input must be 320x200 or 320x400 pixels 256 index colors BMP");
inline const QString kNotValidMessage = QStringLiteral("Bitmap image is not valid");

// The window's text for an errno value: "File not found", "File access denied", "Disk full",
// "Symbolic link loop", "File name too long", or an empty text for the others.
QString errnoText(int err);

// The failure for an errno value, carrying it: errnoText's text, or "I/O error N" for the others.
PlatformError errorFromErrno(int err);

} // namespace rv
