#!/usr/bin/env python3
"""The folder checker on small trees: each rule fails on a tree that breaks it, a sound tree passes."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECKER = Path(__file__).resolve().parents[2] / "tools" / "app_folder_order.py"

# Every tree holds these: a shell over two features over two shared folders.
SOUND = {
    "shell/app_shell.h": '#include "app/home/home_model.h"\n#include "app/play/game.h"\n',
    "shell/ShellView.qml": "Item { HomeScreen { botPicker: Component { BotPicker {} } } }\n",
    "home/home_model.h": '#include "app/rules/rule.h"\n'
                         "class HomeModel : public QObject {\n    Q_OBJECT\n    QML_ELEMENT\n};\n",
    "home/HomeScreen.qml": "Item { property Component botPicker\n    HomeModel {} }\n",
    "play/game.h": '#include "app/services/app_services.h"\n',
    "play/BotPicker.qml": "Item { Tile {} }\n",
    "rules/rule.h": '#include "app/services/app_services.h"\n',
    "rules/Tile.qml": "Rectangle {}\n",
    "services/app_services.h": "class AppServices {\npublic:\n    static void install();\n};\n",
    "services/app_services.cpp": "void AppServices::install() {}\n",
}

CASES = [
    ("a feature including another", {"home/uses_play.cpp": '#include "app/play/game.h"\n'},
     "feature home uses feature play"),
    ("a feature's view naming another's component", {"home/Card.qml": "Item { BotPicker {} }\n"},
     "feature home uses feature play"),
    ("a feature's view naming a type another feature registers",
     {"play/Board.qml": "Item { property HomeModel model }\n"}, "feature play uses feature home"),
    ("a feature's view naming a type the shell registers",
     {"shell/shell_model.h": "class ShellModel : public QObject {\n    Q_OBJECT\n    QML_ELEMENT\n};\n",
      "home/Card.qml": "Item { ShellModel {} }\n"}, "feature home uses feature shell"),
    ("a shared folder using a feature", {"rules/Row.qml": "Item { BotPicker {} }\n"},
     "shared folder rules uses play"),
    ("a shared folder's declaration defined above it",
     {"services/app_services.cpp": "",
      "shell/setup.cpp": "void AppServices::install() {}\n"}, "shared folder services uses shell"),
    ("a cycle between shared folders", {"services/rule_user.h": '#include "app/rules/rule.h"\n'},
     "cycle: rules -> services -> rules"),
]


def check(files):
    with tempfile.TemporaryDirectory() as top:
        app = Path(top) / "app"
        for name, text in files.items():
            path = app / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        return subprocess.run([sys.executable, str(CHECKER), str(app)], capture_output=True, text=True)


class FolderOrder(unittest.TestCase):
    def test_a_sound_tree_passes(self):
        result = check(SOUND)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_each_rule_fails_on_a_tree_that_breaks_it(self):
        for name, change, complaint in CASES:
            with self.subTest(name):
                result = check({**SOUND, **change})
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(complaint, result.stderr)


if __name__ == "__main__":
    unittest.main()
