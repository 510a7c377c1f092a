#pragma once

#include "online/online_types.h"
#include "protocol/friend_info.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace tolvera {

// Plain values for the views' delegates. Every text from the server stays as it came; the views
// show it as plain text.

// username, displayName, atName ("@name"), initial, flag, online, tier (index or -1), avatarSource.
[[nodiscard]] QVariantMap friendRow(const FriendInfo& user);
[[nodiscard]] QVariantList friendRows(const QList<FriendInfo>& users);
// id, displayName, atName (empty without a user name).
[[nodiscard]] QVariantList blockedRows(const QList<BlockedPlayer>& players);

// Trimmed of spaces and tabs at both ends, line breaks kept: what one-line fields test for emptiness.
[[nodiscard]] QString trimmedOfBlanks(const QString& text);

// The first character of a name, upper-cased; empty for an empty name.
[[nodiscard]] QString nameInitial(const QString& name);

// The inbox preview: empty without messages, the administrator's own last answer after "Siz: ".
[[nodiscard]] QString feedbackPreview(const FeedbackThread& thread);
// "14:05" for a moment of today, else "3 dek" in the app language's locale.
[[nodiscard]] QString feedbackTimestamp(double secondsSince1970, const QDateTime& now = QDateTime::currentDateTime());
// "@name" or the guest label.
[[nodiscard]] QString feedbackSenderLine(const std::optional<QString>& username);

[[nodiscard]] QString moderationNoticeTitle(const ModerationNotice& notice);
[[nodiscard]] QString moderationNoticeMessage(const ModerationNotice& notice);
[[nodiscard]] QString reportReasonTitle(ReportReason reason);

} // namespace tolvera
