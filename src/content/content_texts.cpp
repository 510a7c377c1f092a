#include "content_texts.h"

namespace tolvera {

QString contentTr(const QString& source, const QStringList& args)
{
    QString text = source;
    for (qsizetype i = 0; i < args.size(); ++i)
        text.replace(QStringLiteral("{%1}").arg(i), args[i]);
    return text;
}

} // namespace tolvera
