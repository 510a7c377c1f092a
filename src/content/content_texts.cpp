/*
 * Carries a text and its arguments to the core's localiser as UTF-8 and the result back to
 * QString; both vectors live until the call returns.
 */
#include "content_texts.h"

#include "common/text.h"
#include "core/localizer.h"

#include <string>
#include <vector>

namespace tolvera {

QString contentTr(const QString& source, const QStringList& args)
{
    std::vector<std::string> storage;
    storage.reserve(std::size_t(args.size()));
    for (const QString& arg : args)
        storage.push_back(stdstr(arg));
    std::vector<Localizer::Arg> list(storage.begin(), storage.end());
    return qstr(Localizer::translateArgs(stdstr(source), list));
}

} // namespace tolvera
