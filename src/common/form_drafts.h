#pragma once

#include <QString>
#include <QVariantMap>

namespace tolvera {

// What a form holds while it is being typed, by form, in memory only. A screen's wide and compact
// arrangements build their own form views, and a layout change builds the new view before the old
// one is deleted: a view built while another view of the same form is alive takes up its draft.
// The draft goes with the last view holding it.
namespace FormDrafts {
[[nodiscard]] QVariantMap get(const QString& form);
void set(const QString& form, const QVariantMap& fields);
void clear(const QString& form);
// A view holding this form was built / has gone; isHeld: some view holds it now. claim gives
// the draft when another view of the form is still alive (a layout change), else nothing.
QVariantMap claim(const QString& form);
void release(const QString& form);
[[nodiscard]] bool isHeld(const QString& form);
} // namespace FormDrafts

} // namespace tolvera
