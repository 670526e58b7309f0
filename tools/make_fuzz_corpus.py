#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpus under tests/fuzz/corpus/, one folder per target.

The seeds are small, well-formed examples of each input and a few of the broken ones the loaders
must refuse cleanly; libFuzzer grows its own corpus from them in a scratch folder. Inputs that once
found a fault are kept beside them by hand (named "fault-..."), never rewritten here.

    python3 tools/make_fuzz_corpus.py
"""
import os
import sqlite3
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CORPUS = os.path.join(ROOT, "tests", "fuzz", "corpus")
TABLE = "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value)"


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(os.path.join(folder, name), mode) as out:
        out.write(data)


def copy_asset(target, name, relative):
    with open(os.path.join(ROOT, "assets", relative), "rb") as source:
        write(target, name, source.read())


def scene_seeds():
    write("SceneFile", "small-scene.json", """{"objects": [
  {"name": "Canvas", "components": [{"Canvas": {}}], "children": [
    {"name": "StartBut", "components": [{"ScreenRect": {"size_delta": [200, 80]}}, {"Image": {}},
      {"Button": {"on_click": [{"target": {"object": "GameManager"}, "operation": "GameManager.PauseButton"}]}}]},
    {"name": "Label", "components": [{"Label": {"text": "1"}}]}]},
  {"name": "GameManager", "tag": "x", "position": [1, 2.5, -3], "components": [{"GameManager": {}}]},
  {"name": "Spot", "position": [5, 0, 109], "components": [{"BuyTower": {"towerType": 2}}, {"Renderer": {}}]}
]}
""")
    write("SceneFile", "huge-number.json", '{"objects": [{"name": "A", "position": [0, 1e999, 0]}]}\n')
    write("SceneFile", "bad-field.json", '{"objects": [{"name": "A", "components": [{"BuyTower": {"towerType": 1e300}}]}]}\n')
    write("SceneFile", "not-json.json", '{"objects": [{"name": "A",]}\n')
    copy_asset("SceneFile", "coin.template.json", "resources/coin.template.json")
    copy_asset("SceneFile", "PickUpEffect.template.json", "resources/PickUpEffect.template.json")
    copy_asset("SceneFile", "Normal.template.json", "resources/Towers/Normal.template.json")


def script_seeds():
    write("Script", "every-verb.txt", """# every verb once
0.5 press Canvas/StartBut          # a tap
1.0 call GameManager GameManager.PauseButton
1.2 pointer down 640 360
1.3 pointer up 640 360
2.0 touch 1 begin 100 100
2.1 touch 1 move 120 100
2.2 touch 1 end 120 100
2.5 key down W
2.6 key up W
3.0 store int WaweNumber 7
3.1 store string Slot0 ITEM/Bow
3.2 store delete Money
3.5 speed 0
4.0 dump mid-wave.json
9.0 quit
""")
    write("Script", "bad-lines.txt", "0 press\n1e999 quit\n-1 speed 2\n0 store int Money 99999999999\n")


def settings_seeds():
    copy_asset("JsonSettings", "defaults.json", "settings.json")
    write("JsonSettings", "player.json", '{"contact.first": "https://example.org:8080/a?b#c", "ads.game_id": ""}\n')
    write("JsonSettings", "huge-number.json", '{\n  "contact.first": 1e999\n}\n')
    write("JsonSettings", "unknown.json", '{"_note": 1, "volume": true}\n')


def save_seeds():
    with tempfile.TemporaryDirectory() as scratch:
        def save(name, statements, journal="DELETE", cut=0):
            path = os.path.join(scratch, name)
            db = sqlite3.connect(path, isolation_level=None)
            db.execute("PRAGMA page_size=512")
            db.execute("PRAGMA journal_mode=" + journal)
            db.execute(TABLE)
            for statement in statements:
                db.execute(statement)
            if journal == "WAL":
                db.execute("PRAGMA wal_checkpoint(TRUNCATE)")  # the file alone, still marked as WAL
            db.close()
            with open(path, "rb") as made:
                data = made.read()
            write("SqliteStore", name, data[: len(data) - cut] if cut else data)

        entries = ("INSERT INTO entries VALUES ('Money', 1500), ('WaweNumber', 7), ('Slot0', 'ITEM/Bow'), "
                   "('availableyol (184)', 1), ('TowerTypeyol (184)', 2), ('Tutorial', 1)")
        save("save.sqlite", [entries])
        save("wal-save.sqlite", [entries], journal="WAL")
        save("empty-save.sqlite", [])
        save("odd-values.sqlite", ["INSERT INTO entries VALUES ('Money', 99999999999), ('x', 1.5), ('y', x'00ff'), "
                                   "('z', NULL), (7, 'number key')"])
        save("cut-short.sqlite", [entries], cut=3)
        save("trigger.sqlite", [entries, "CREATE TRIGGER t AFTER INSERT ON entries BEGIN DELETE FROM entries; END"])
        save("view.sqlite", [entries, "CREATE VIEW v AS SELECT * FROM entries"])
    write("SqliteStore", "not-a-database.sqlite", b"SQLite format 3\x00" + b"\x02\x00" + b"\xff" * 200)
    write("SqliteStore", "empty-file.sqlite", b"")


if __name__ == "__main__":
    scene_seeds()
    script_seeds()
    settings_seeds()
    save_seeds()
