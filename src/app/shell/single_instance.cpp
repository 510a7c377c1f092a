/*
 * Lets a later start find the running process over a local socket and wake its window. claim()
 * first asks through askRunning() and listens only when nobody answers; the handler set up in the
 * constructor is the other end, which emits activationRequested and replies with its window's
 * place. Both directions use the one-line format that message() writes and placeIn() reads.
 * elsewhereNotice() then compares the two places, relying on the "platform value" form that
 * currentPlace() gives the display.
 */
#include "app/shell/single_instance.h"

#include "common/language.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QScreen>
#include <QStandardPaths>

namespace tolvera {

namespace {
// Limits each single wait, not the whole exchange: askRunning() waits in turn for the connection,
// the write, the answer and the close.
constexpr int waitMs = 1000;
constexpr qint64 longestMessage = 1024;
const QByteArray activateWord = QByteArrayLiteral("activate");
const QByteArray shownWord = QByteArrayLiteral("shown");

// "word\tdisplay\tscreen\n"; tabs and line ends inside the names are dropped.
QByteArray message(const QByteArray& word, const WindowPlace& place)
{
    // A tab left in a name would make a fourth part, which placeIn() refuses, and a line end would
    // stop the reader in askRunning() too early.
    const auto clean = [](QString text) { return text.remove(u'\t').remove(u'\n').toUtf8(); };
    return word + '\t' + clean(place.display) + '\t' + clean(place.screen) + '\n';
}

std::optional<WindowPlace> placeIn(const QByteArray& line, const QByteArray& word)
{
    const QList<QByteArray> parts = line.trimmed().split('\t');
    if (parts.size() != 3 || parts[0] != word)
        return std::nullopt;
    return WindowPlace{QString::fromUtf8(parts[1]), QString::fromUtf8(parts[2])};
}
} // namespace

QString SingleInstance::defaultName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("tolvera.socket"));
}

WindowPlace SingleInstance::currentPlace()
{
    WindowPlace place;
    const QString platform = QGuiApplication::platformName();
    const char* variable = platform.startsWith(u"wayland") ? "WAYLAND_DISPLAY" : "DISPLAY";
    place.display = platform + u' ' + qEnvironmentVariable(variable);
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        place.screen = screen->name();
    return place;
}

std::optional<QString> SingleInstance::elsewhereNotice(const WindowPlace& here, const WindowPlace& running)
{
    // Shows only what follows the platform name: "xcb :1" becomes ":1". Without a display value
    // the whole text is used.
    const QString where = running.display.section(u' ', 1).isEmpty() ? running.display : running.display.section(u' ', 1);
    if (running.display != here.display)
        return qtr("Tolvera boshqa displeyda ochiq: {0}.", where);
    // An unknown screen on either side gives no notice, since nothing can be compared.
    if (!running.screen.isEmpty() && !here.screen.isEmpty() && running.screen != here.screen)
        return qtr("Tolvera boshqa ekranda ochiq: {0}.", running.screen);
    return std::nullopt;
}

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), m_name(std::move(name))
{
    // Takes effect only when set before listen(), which claim() calls later.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            // The server owns its sockets; without this each finished connection would stay in
            // memory as long as the server lives.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // Only the one message we send counts; anything else is dropped.
                if (socket->read(longestMessage).startsWith(activateWord)) {
                    emit activationRequested();
                    if (m_placeOfWindow)
                        socket->write(message(shownWord, m_placeOfWindow()));
                }
                // Pending data is still written before the socket closes, and the close ends the
                // last wait in askRunning().
                socket->disconnectFromServer();
            });
        }
    });
}

bool SingleInstance::claim(const WindowPlace& here)
{
    if (askRunning(here))
        return false;
    // Nobody answered: a socket file left by a crashed run is stale.
    QLocalServer::removeServer(m_name);
    // A failed listen() may mean that another start took the name in the meantime, so it is asked
    // once more. If nobody answers then either, this start goes on without listening.
    return m_server.listen(m_name) || !askRunning(here);
}

bool SingleInstance::askRunning(const WindowPlace& here)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(waitMs))
        return false;
    socket.write(message(activateWord, here));
    socket.waitForBytesWritten(waitMs);
    QByteArray answer;
    // Stops at the line end, at the size limit or after one silent wait. bytesAvailable() is
    // tested first because data that has already arrived would not end a new wait.
    while (!answer.contains('\n') && answer.size() < longestMessage
           && (socket.bytesAvailable() > 0 || socket.waitForReadyRead(waitMs)))
        answer += socket.read(longestMessage - answer.size());
    m_runningPlace = placeIn(answer, shownWord);
    socket.waitForDisconnected(waitMs);
    // The connection alone counts as a running process; an answer without a place only leaves
    // m_runningPlace empty.
    return true;
}

} // namespace tolvera

#include "moc_single_instance.cpp"
