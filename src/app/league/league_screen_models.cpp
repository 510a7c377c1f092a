/*
 * Turns the typed results of the league code into the QVariant maps and lists that QML delegates
 * read by string key. LeagueScreenModel keeps no copy of the data: its getters ask the page
 * controller afresh, and the controller's leagueChanged is passed on so that bindings read again.
 * Requests to leave the page travel from the controller through the navigation object to the
 * model's signals. LeaguePromotionModel waits until QML has set its properties, then builds the
 * promotion controller and attaches the sound.
 */
#include "app/league/league_screen_models.h"

#include "app/design/league_tier_style.h"
#include "app/history/player_summary.h"
#include "app/league/league_ring.h"
#include "app/league/league_sheets.h"
#include "app/rules/league_goal.h"
#include "app/services/app_services.h"
#include "board/board_sounds.h"
#include "common/language.h"
#include "protocol/country_codes.h"
#include "protocol/wire_fields.h"

#include <algorithm>

namespace tolvera {

namespace {

// The avatar key is absent, not empty, for a player without one, so a delegate can test for it and
// fall back on the initials and tint.
QVariantMap playerMap(const QString& name, const std::optional<QString>& avatar)
{
    const PlayerSummary summary(name, 0);
    QVariantMap map{{QStringLiteral("name"), name},
                    {QStringLiteral("initials"), summary.initials()},
                    {QStringLiteral("tint"), PlayerSummary::tintFor(name)}};
    if (avatar)
        map.insert(QStringLiteral("avatar"), *avatar);
    return map;
}

// A country without a known flag gives an empty string, so the flag key is there in every row.
QVariantMap rowMap(const LeaderboardRowView& row)
{
    const LeagueEntry& entry = row.entry;
    return {{QStringLiteral("rank"), entry.rank},
            {QStringLiteral("userID"), entry.userID},
            {QStringLiteral("name"), entry.displayName},
            {QStringLiteral("flag"), CountryCodes::flag(entry.country).value_or(QString())},
            {QStringLiteral("player"), playerMap(entry.displayName, entry.avatar)},
            {QStringLiteral("tier"), tierIndex(entry.tier)},
            {QStringLiteral("crowns"), entry.crowns},
            {QStringLiteral("standing"), standingText(entry)},
            {QStringLiteral("isMe"), row.isMe}};
}

// These strings are a contract with the QML side. The rows case leaves the switch, so the final
// return also answers for a value outside the enum, and with no default label the compiler can
// still warn when a state is added.
QString stateName(LeaderboardView::State state)
{
    switch (state) {
    case LeaderboardView::State::signedOut:
        return QStringLiteral("signedOut");
    case LeaderboardView::State::loading:
        return QStringLiteral("loading");
    case LeaderboardView::State::offline:
        return QStringLiteral("offline");
    case LeaderboardView::State::hint:
        return QStringLiteral("hint");
    case LeaderboardView::State::rows:
        break;
    }
    return QStringLiteral("rows");
}

// Built like stateName, with "locked" as the fallback.
QString ladderStateName(TierLadderRow::State state)
{
    switch (state) {
    case TierLadderRow::State::passed:
        return QStringLiteral("passed");
    case TierLadderRow::State::current:
        return QStringLiteral("current");
    case TierLadderRow::State::locked:
        break;
    }
    return QStringLiteral("locked");
}

} // namespace

// The league page's two ways out, as the model's signals.
class LeagueScreenNavigation final : public LeagueNavigation {
public:
    // Holds a plain reference: the model owns this object and outlives it.
    explicit LeagueScreenNavigation(LeagueScreenModel& model) : m_model(model) {}
    void searchOnline(const TimeControl& time) override { emit m_model.onlineSearchRequested(time.minutes, time.increment); }
    void showRegister() override { emit m_model.registerRequested(); }

private:
    LeagueScreenModel& m_model;
};

// m_navigation is declared before m_page, so it exists when the controller is handed a reference
// to it. The model is still under construction then, and the navigation does no more than store
// its reference.
LeagueScreenModel::LeagueScreenModel(QObject* parent)
    : QObject(parent), m_navigation(std::make_unique<LeagueScreenNavigation>(*this)),
      m_page(new LeaguePageController(AppServices::online(), AppServices::settings(), *m_navigation,
                                      AppServices::clock(), this))
{
    connect(m_page, &LeaguePageController::leagueChanged, this, &LeagueScreenModel::leagueChanged);
}

// As a child, m_page would otherwise be deleted by the QObject base destructor, which runs after
// the members, m_navigation among them, are gone. Deleting it here also takes it off the parent's
// child list, so it is not deleted twice.
LeagueScreenModel::~LeagueScreenModel()
{
    // The controller refers to the navigation; it goes first.
    delete m_page;
}

QVariantList LeagueScreenModel::ladder() const
{
    QVariantList list;
    if (!m_page)
        return list;
    for (const TierLadderRow& row : m_page->ladder())
        list.append(QVariantMap{{QStringLiteral("tier"), tierIndex(row.tier)},
                                {QStringLiteral("state"), ladderStateName(row.state)},
                                {QStringLiteral("caption"), row.caption},
                                {QStringLiteral("tappable"), row.tappable},
                                {QStringLiteral("connectorColoured"), row.connectorColoured},
                                {QStringLiteral("hasConnector"), row.hasConnector}});
    return list;
}

QVariantList LeagueScreenModel::beaten() const
{
    QVariantList list;
    // A copy of the league, so the list walked below stays valid for the whole loop.
    const auto league = m_page ? m_page->league() : std::nullopt;
    if (!league)
        return list;
    // mid stops at the end of the list: a shorter list is taken whole, and opponents beyond
    // opponentsPerTier are left out.
    for (const LeagueOpponent& opponent : league->beaten.mid(0, opponentsPerTier)) {
        // Skipping empty parts keeps a leading space from giving an empty first word. "Ali Vali"
        // gives "Ali"; a name that is empty or only spaces has no words and is used as it stands.
        const QStringList words = opponent.displayName.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        list.append(QVariantMap{{QStringLiteral("name"), opponent.displayName},
                                {QStringLiteral("firstWord"), words.isEmpty() ? opponent.displayName : words.first()},
                                {QStringLiteral("flag"), CountryCodes::flag(opponent.country).value_or(QString())},
                                {QStringLiteral("player"), playerMap(opponent.displayName, opponent.avatar)}});
    }
    return list;
}

QString LeagueScreenModel::beatenSubtitle() const
{
    if (!m_page)
        return {};
    return qtr("{0} darajasida: {1} / {2}", tierTitle(m_page->tier()), m_page->progress(), opponentsPerTier);
}

QVariantList LeagueScreenModel::rules() const
{
    QVariantList list;
    for (const LeagueRule& rule : leagueRules())
        list.append(QVariantMap{{QStringLiteral("symbol"), rule.symbol}, {QStringLiteral("text"), rule.text}});
    return list;
}

// Without a page the map holds the state alone. With one, all four keys are present, and an
// invalid QVariant in ownRow means that no own row belongs below the list.
QVariantMap LeagueScreenModel::leaderboard(int limit) const
{
    if (!m_page)
        return {{QStringLiteral("state"), QStringLiteral("loading")}};
    const LeaderboardView view = m_page->leaderboard(limit);
    QVariantList rows;
    for (const LeaderboardRowView& row : view.rows)
        rows.append(rowMap(row));
    return {{QStringLiteral("state"), stateName(view.state)},
            {QStringLiteral("text"), view.text},
            {QStringLiteral("rows"), rows},
            {QStringLiteral("ownRow"), view.ownRowBelow ? QVariant(rowMap(*view.ownRowBelow)) : QVariant()}};
}

// The tier index in the answer comes from the sheet, so it names the tier that tierAtIndex really
// chose for the number passed in.
QVariantMap LeagueScreenModel::tierSheet(int tier) const
{
    const LeagueTierSheet sheet = leagueTierSheet(tierAtIndex(tier));
    return {{QStringLiteral("tier"), tierIndex(sheet.tier)},
            {QStringLiteral("title"), sheet.title},
            {QStringLiteral("level"), sheet.level},
            {QStringLiteral("description"), sheet.description}};
}

// A segment's index is not passed on, because it equals the position in the list.
QVariantList LeagueScreenModel::ringSegments(int progress, int total) const
{
    QVariantList list;
    for (const LeagueRingSegment& segment : leagueRingSegments(progress, total))
        list.append(QVariantMap{{QStringLiteral("start"), segment.start},
                                {QStringLiteral("end"), segment.end},
                                {QStringLiteral("filled"), segment.filled},
                                {QStringLiteral("isNext"), segment.isNext}});
    return list;
}

// Only an exact LeagueInfo is taken whole. Anything else is read as a map, and a value that cannot
// become one counts as an empty map. A missing or unknown tier then becomes pawn, and a missing,
// unreadable or negative crown count becomes 0: crowns -3 gives 0. The other fields keep their
// defaults.
LeagueInfo leagueFromVariant(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<LeagueInfo>())
        return value.value<LeagueInfo>();
    const QVariantMap map = value.toMap();
    LeagueInfo league;
    league.tier = fromRawText<LeagueTier>(map.value(QStringLiteral("tier")).toString()).value_or(LeagueTier::pawn);
    league.crowns = std::max<qint64>(0, map.value(QStringLiteral("crowns")).toLongLong());
    return league;
}

// The controller is also the context object, so the connection ends with it. Each call adds
// another connection: calling this twice for one controller plays the sound twice per reveal.
void LeaguePromotionModel::playRevealSound(LeaguePromotionController& controller)
{
    QObject::connect(&controller, &LeaguePromotionController::revealed, &controller,
                     [] { BoardFeedbackHub::sounds()->play(SoundEffect::brilliant); });
}

// QML calls this once the initial properties are set; in the constructor the league and the name
// would still be empty. Both are read here only, so later changes to them do not reach the
// controller. The sound is connected before the signal goes out, so a handler that starts the
// reveal at once is still heard.
void LeaguePromotionModel::componentComplete()
{
    m_controller = new LeaguePromotionController(leagueFromVariant(m_league), m_playerName, AppServices::clock(), this);
    playRevealSound(*m_controller);
    emit controllerChanged();
}

} // namespace tolvera

#include "moc_league_screen_models.cpp"
