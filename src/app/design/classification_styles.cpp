/*
 * Lets QML ask for a classification's look by name, parsing the name first and answering an
 * unknown one with an empty map.
 */
#include "app/design/classification_styles.h"

#include "app/design/classification_style.h"
#include "common/text.h"

namespace tolvera {

QVariantMap ClassificationStyles::of(const QString& name) const
{
    const auto classification = moveClassificationFromString(stdstr(name));
    return classification ? ClassificationStyle::describe(*classification) : QVariantMap{};
}

} // namespace tolvera

#include "moc_classification_styles.cpp"
