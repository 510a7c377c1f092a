// Records games into the history file at the given path as fast as it can, printing the number of
// stored games after each finished save, until it is killed.
#include "app/history/game_history.h"
#include "history_test_support.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    tolvera::GameHistory history(QString::fromLocal8Bit(argv[1]));
    for (int i = 0;; ++i) {
        history.record(tolvera::test::savedGame(i));
        std::printf("%d\n", history.count());
        std::fflush(stdout);
    }
}
