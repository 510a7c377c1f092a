// Records games into the history file at the given path as fast as it can, printing the number of
// stored games after each finished save, until it is killed, or only so many games when a count
// follows the path.
#include "app/history/game_history.h"
#include "history_test_support.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3)
        return 2;
    const int count = argc == 3 ? std::atoi(argv[2]) : -1;
    tolvera::GameHistory history(QString::fromLocal8Bit(argv[1]));
    for (int i = 0; i != count; ++i) {
        history.record(tolvera::test::savedGame(i));
        std::printf("%d\n", history.count());
        std::fflush(stdout);
    }
    return history.lastSaveFailed() ? 1 : 0;
}
