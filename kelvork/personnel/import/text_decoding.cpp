#include "text_decoding.h"

#include <QStringDecoder>

namespace kelvork::personnel {

QString decodeImportText(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(view);
    if (!utf8.hasError())
        return text;
    QStringDecoder gb("GB18030");
    if (gb.isValid())
        return gb(view);
    return text; // no GB18030 converter: the UTF-8 reading with replacement characters
}

} // namespace kelvork::personnel
