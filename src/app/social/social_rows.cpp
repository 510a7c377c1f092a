/*
 * Turns protocol data into what the social screens display: QVariantMap rows for lists, and
 * localised lines for feedback, moderation and reports. The functions keep no state of their own,
 * but the texts depend on the current language and the avatar source on the shared AvatarCache.
 * The map keys are the contract with the readers of the rows, so renaming one here breaks them.
 */
#include "app/social/social_rows.h"

#include "app/social/avatar_cache.h"
#include "common/language.h"
#include "protocol/country_codes.h"

#include <QLocale>
#include <QTimeZone>

namespace tolvera {

QString trimmedOfBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // isSpace() is true for line breaks too, so they are excluded by hand: a space, a newline,
    // "hi" and a space come out as the newline and "hi".
    const auto blank = [](QChar c) { return c.isSpace() && c != u'\n' && c != u'\r'; };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    // The bound is begin, not 0: in text of blanks alone begin has already reached the end, and
    // the result is empty.
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString nameInitial(const QString& name)
{
    if (name.isEmpty())
        return {};
    // A whole character, so a name that starts with a surrogate pair keeps it.
    const int length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    // toUpper() may return more than was cut, as with ß, which becomes SS.
    return name.left(length).toUpper();
}

QVariantMap friendRow(const FriendInfo& user)
{
    // Absent optionals become plain values, an empty flag and tier -1, so every row has the same
    // keys.
    return {
        {QStringLiteral("username"), user.username},
        {QStringLiteral("displayName"), user.displayName},
        {QStringLiteral("atName"), QStringLiteral("@") + user.username},
        {QStringLiteral("initial"), nameInitial(user.displayName)},
        {QStringLiteral("flag"), CountryCodes::flag(user.country).value_or(QString())},
        {QStringLiteral("online"), user.online},
        {QStringLiteral("tier"), user.tier ? tierIndex(*user.tier) : -1},
        {QStringLiteral("avatarSource"), AvatarCache::shared().source(user.avatar)},
    };
}

QVariantList friendRows(const QList<FriendInfo>& users)
{
    QVariantList rows;
    rows.reserve(users.size());
    for (const FriendInfo& user : users)
        rows.append(friendRow(user));
    return rows;
}

QVariantList blockedRows(const QList<BlockedPlayer>& players)
{
    QVariantList rows;
    for (const BlockedPlayer& p : players)
        rows.append(QVariantMap{{QStringLiteral("id"), p.id},
                                {QStringLiteral("displayName"), p.displayName},
                                {QStringLiteral("atName"), p.username ? QStringLiteral("@") + *p.username : QString()}});
    return rows;
}

QString feedbackPreview(const FeedbackThread& thread)
{
    if (thread.messages.isEmpty())
        return {};
    const FeedbackMessage& last = thread.messages.last();
    // The prefix means "You", so the preview is worded for the admin's side.
    return last.fromAdmin ? qtr("Siz: ") + last.text : last.text;
}

QString feedbackTimestamp(double secondsSince1970, const QDateTime& now)
{
    // Using the zone of now puts both dates on one calendar for the same-day test; 1.5 seconds
    // becomes 1500 ms.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(qint64(secondsSince1970 * 1000.0), now.timeZone());
    QLocale locale;
    switch (Localizer::language()) {
    case AppLanguage::uz:
        locale = QLocale(QLocale::Uzbek, QLocale::LatinScript, QLocale::Uzbekistan);
        break;
    case AppLanguage::ru:
        locale = QLocale(QLocale::Russian);
        break;
    case AppLanguage::en:
        locale = QLocale(QLocale::English);
        break;
    }
    // The same day gives a time such as 09:05, any other day a date such as 5 Mar in English, with
    // no year.
    if (when.date() == now.date())
        return locale.toString(when.time(), QStringLiteral("HH:mm"));
    return locale.toString(when.date(), QStringLiteral("d MMM"));
}

QString feedbackSenderLine(const std::optional<QString>& username)
{
    return username ? QStringLiteral("@") + *username : qtr("Mehmon");
}

QString moderationNoticeTitle(const ModerationNotice& notice)
{
    // The role of notice.text depends on the kind: the blocked player's name here, a whole message
    // for failed in moderationNoticeMessage().
    switch (notice.kind) {
    case ModerationNotice::Kind::blocked:
        return qtr("{0} bloklandi", notice.text);
    case ModerationNotice::Kind::failed:
        return qtr("Bajarib bo'lmadi");
    case ModerationNotice::Kind::reported:
        break;
    }
    return qtr("Shikoyat yuborildi");
}

QString moderationNoticeMessage(const ModerationNotice& notice)
{
    switch (notice.kind) {
    case ModerationNotice::Kind::blocked:
        return qtr("Endi u bilan o'yinga tushmaysiz. Blokni Do'stlar bo'limida olib tashlash mumkin.");
    case ModerationNotice::Kind::failed:
        return notice.text; // already localised by the client
    case ModerationNotice::Kind::reported:
        break;
    }
    return qtr("Rahmat. Shikoyatni 24 soat ichida ko'rib chiqamiz.");
}

QString reportReasonTitle(ReportReason reason)
{
    // A value outside the listed ones leaves the switch as other does and gets the same general
    // title.
    switch (reason) {
    case ReportReason::name:
        return qtr("Haqoratli ism");
    case ReportReason::photo:
        return qtr("Nomaqbul rasm");
    case ReportReason::cheating:
        return qtr("Nohalol o'yin");
    case ReportReason::other:
        break;
    }
    return qtr("Boshqa sabab");
}

} // namespace tolvera
