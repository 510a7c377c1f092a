/*
 * Keeps two process-wide tables keyed by form, the drafts and a count of the views holding each
 * form; a draft can exist only while its count is above zero.
 */
#include "common/form_drafts.h"

#include <QHash>

namespace tolvera::FormDrafts {

namespace {
// Main thread only, like the forms.
QHash<QString, QVariantMap>& drafts()
{
    static QHash<QString, QVariantMap> all;
    return all;
}

QHash<QString, int>& holders()
{
    static QHash<QString, int> all;
    return all;
}
} // namespace

QVariantMap get(const QString& form)
{
    return drafts().value(form);
}

void set(const QString& form, const QVariantMap& fields)
{
    if (!form.isEmpty() && isHeld(form))
        drafts().insert(form, fields);
}

void clear(const QString& form)
{
    drafts().remove(form);
}

QVariantMap claim(const QString& form)
{
    // Read before the count rises, so it tells of other views and not of this one.
    const bool takenUp = isHeld(form);
    ++holders()[form];
    return takenUp ? get(form) : QVariantMap();
}

void release(const QString& form)
{
    if (--holders()[form] > 0)
        return;
    holders().remove(form);
    drafts().remove(form);
}

bool isHeld(const QString& form)
{
    return holders().value(form) > 0;
}

} // namespace tolvera::FormDrafts
