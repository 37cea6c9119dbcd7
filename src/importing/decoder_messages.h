// What the picture decoders say while a picture is decoded. Qt's image readers warn through Qt's
// message handler, and libpng and libtiff print their errors straight to standard error; none of it
// belongs on the user's terminal. While a DecoderMessages lives, both are caught and kept, so that
// the reader can turn what matters into the file's own error.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace rv {

class DecoderMessages {
public:
    DecoderMessages();
    ~DecoderMessages();
    DecoderMessages(const DecoderMessages&) = delete;
    DecoderMessages& operator=(const DecoderMessages&) = delete;

    // Whether any message so far contains text, in any case.
    bool mention(QLatin1StringView text) const;

private:
    QStringList said_;          // from Qt's message handler
    QtMessageHandler previous_; // restored when this ends
    int savedError_ = -1;       // the standard error to restore
    int sink_ = -1;             // where standard error goes meanwhile

    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& text);
    QString printed() const;
};

} // namespace rv
