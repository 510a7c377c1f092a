/*
 * Turns the import panel's text into something the engine review can take. Edits, pastes and files
 * end in load(), which reads PGN into the board at once but leaves a link unfetched; analyze()
 * later fetches that link or hands over what the board holds. The phase and its failure message
 * change together in setPhase(). A fetch runs as a coroutine that can outlast both the text it was
 * started for and the controller, so m_importGeneration decides at its end whether the answer
 * still counts.
 */
#include "app/analysis/game_import_controller.h"

#include "app/analysis/imported_text.h"
#include "common/clock.h"
#include "common/language.h"
#include "common/settings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace tolvera {

namespace {

GameImporter programImporter()
{
    return GameImporter(std::make_shared<URLSessionFetcher>(Clock::system()), ImportServers::fromSettings(Settings()));
}

} // namespace

struct LinkImport {
    // Owns copies of what it needs: the controller may be gone when the answer comes.
    static QCoro::Task<void> run(QPointer<GameImportController> self, GameImporter importer, QString link,
                                 quint64 generation)
    {
        std::optional<ImportedGame> game;
        QString failure;
        // Every exception becomes a message here: nobody awaits this task, so one that escaped
        // would have no handler and the panel would stay in Loading.
        try {
            game = co_await importer.importGame(link);
        } catch (const GameImportError& error) {
            failure = error.description();
        } catch (...) {
            failure = qtr("O'yinni yuklab bo'lmadi");
        }
        // The null test must come first, as the generation can be read only from a living
        // controller. If the fetch began as 5 and an edit has made it 6, the answer is dropped and
        // the phase is left to whoever moved the number on.
        if (!self || self->m_importGeneration != generation)
            co_return;
        self->finishImport(std::move(game), failure);
    }
};

GameImportController::GameImportController(AnalysisBoardController* board, QObject* parent)
    : GameImportController(board, programImporter(), parent)
{
}

GameImportController::GameImportController(AnalysisBoardController* board, GameImporter importer, QObject* parent)
    : QObject(parent), m_board(board), m_importer(std::move(importer))
{
    // canAnalyze() depends on the board's ply, on the text being a link and on the phase, so a
    // change of each is passed on as canAnalyzeChanged.
    connect(m_board, &AnalysisBoardController::plyChanged, this, &GameImportController::canAnalyzeChanged);
    connect(this, &GameImportController::textChanged, this, &GameImportController::canAnalyzeChanged);
    connect(this, &GameImportController::phaseChanged, this, &GameImportController::canAnalyzeChanged);
}

GameImportController::~GameImportController() = default;

void GameImportController::setText(const QString& text)
{
    if (text == m_text)
        return;
    // Stored before load() runs, so that m_text and m_isLink already describe the new text when
    // the phase changes and canAnalyze() is asked again.
    presetText(text);
    // The link being fetched is no longer the one in the editor.
    ++m_importGeneration;
    load(text);
}

void GameImportController::presetText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // A refused text does not count as a link whatever it looks like, so it cannot enable the
    // review by itself.
    m_isLink = !ImportedText::refusal(text) && ImportedText::isGameLink(text, m_importer.servers());
    emit textChanged();
}

bool GameImportController::canAnalyze() const
{
    return m_phase != Phase::Loading && (m_board->lastPly() > 0 || m_isLink);
}

QString GameImportController::analyzeLabel() const
{
    return m_phase == Phase::Loading ? qtr("Yuklanmoqda…") : qtr("Dvigatel bilan tahlil qilish");
}

QString GameImportController::placeholderText() const
{
    const QString& domain = m_importer.servers().otherDomain;
    if (domain.isEmpty())
        return qtr("PGN matnini yoki Lichess o'yini havolasini qo'ying.\n\nMasalan:\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6");
    return qtr("PGN matni yoki {0} / Lichess havolasini shu yerga qo'ying…\n\nMasalan:\n1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5…",
               domain);
}

void GameImportController::load(const QString& text)
{
    if (const auto refused = ImportedText::refusal(text)) {
        setPhase(Phase::Failed, *refused);
        return;
    }
    if (ImportedText::isGameLink(text, m_importer.servers())) {
        // Nothing is fetched here. The board lets go of its earlier game, which the editor no
        // longer describes, and the link waits for analyze().
        m_board->forgetLoadedGame();
        setPhase(Phase::Idle);
        return;
    }
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        m_board->resetToStart();
        setPhase(Phase::Idle);
        return;
    }
    auto read = ImportedText::readPgn(trimmed);
    if (auto* game = std::get_if<ImportedGame>(&read)) {
        m_board->showGame(std::move(*game));
        setPhase(Phase::Idle);
    } else {
        // The board is not touched on this path, so the game shown before stays.
        setPhase(Phase::Failed, std::get<QString>(read));
    }
}

void GameImportController::showFailure(const QString& message)
{
    setPhase(Phase::Failed, message);
}

void GameImportController::pasteFromClipboard()
{
    // The clipboard belongs to QGuiApplication; under a plain QCoreApplication there is none to
    // ask.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    pasteText(clipboard->text());
}

void GameImportController::pasteText(const QString& text)
{
    if (text.isEmpty())
        return;
    acceptText(text);
}

void GameImportController::openFile(const QUrl& file)
{
    if (!file.isLocalFile()) {
        setPhase(Phase::Failed, qtr("Faylni o'qib bo'lmadi."));
        return;
    }
    const ImportedText::FileRead read = ImportedText::readFile(file.toLocalFile());
    if (read.refusal) {
        setPhase(Phase::Failed, *read.refusal);
        return;
    }
    acceptText(read.text);
}

void GameImportController::acceptText(const QString& text)
{
    // A refused text never reaches the editor, so what is there stays for the user.
    if (const auto refused = ImportedText::refusal(text)) {
        setPhase(Phase::Failed, *refused);
        return;
    }
    // setText() ignores an unchanged text, so pasting the same PGN again goes straight to load()
    // and is read anew.
    if (text != m_text)
        setText(text);
    else
        load(text);
}

void GameImportController::clearText()
{
    // With an empty editor setText({}) would return early, yet the board may still hold moves to
    // clear.
    if (m_text.isEmpty())
        load({});
    else
        setText({});
}

void GameImportController::analyze()
{
    if (!canAnalyze())
        return;
    // The order sets the priority: a link in the editor wins over a loaded game, and a loaded
    // game, which brings its players and source along, wins over the bare moves on the board.
    if (m_isLink) {
        // Loading makes canAnalyze() false, so a second call before the answer comes returns at
        // once.
        setPhase(Phase::Loading);
        const quint64 generation = ++m_importGeneration;
        // The coroutine goes on after this handle is destroyed. It works on its own copies of the
        // importer and the link.
        [[maybe_unused]] auto task = LinkImport::run(QPointer<GameImportController>(this), m_importer, m_text.trimmed(),
                                                     generation);
        return;
    }
    if (const auto& loaded = m_board->loadedGame()) {
        emit reviewRequested(ReviewHandOff::fromImported(*loaded, m_importer.servers()));
        return;
    }
    const Game& line = m_board->board()->game();
    if (!line.moves().empty())
        emit reviewRequested(ReviewHandOff::boardLine(line, ReviewHandOff::Origin::imported, qtr("PGN tahlili")));
}

void GameImportController::cancelImport()
{
    ++m_importGeneration;
    if (m_phase == Phase::Loading)
        setPhase(Phase::Idle);
}

void GameImportController::setPhase(Phase phase, const QString& failure)
{
    // A message is kept only with Failed, so leaving that phase clears it. A new message in the
    // same phase still counts as a change and is announced.
    const QString message = phase == Phase::Failed ? failure : QString();
    if (phase == m_phase && message == m_failure)
        return;
    m_phase = phase;
    m_failure = message;
    emit phaseChanged();
}

void GameImportController::finishImport(std::optional<ImportedGame> game, const QString& failure)
{
    if (!game) {
        setPhase(Phase::Failed, failure);
        return;
    }
    // Idle is set first, so whoever hears reviewRequested finds the panel no longer loading.
    setPhase(Phase::Idle);
    emit reviewRequested(ReviewHandOff::fromImported(*game, m_importer.servers()));
}

} // namespace tolvera

#include "moc_game_import_controller.cpp"
