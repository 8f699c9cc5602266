// The test peer: the game's saved classes as .NET declares them, written and read with the
// runtime's own BinaryFormatter. Built as the assembly "Grillfield" so its library record
// names the same library as the game's files.
//
//   peer write CASE OUT   writes the record of CASE (fresh, rich, nulls, large)
//   peer dump FILE        reads FILE and prints the record in the canonical text form
//   peer case CASE        prints the record of CASE in the canonical text form
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public enum CellType { Empty = 0, Filled = 1, Locked = 2 }

[Serializable]
public struct Coord {
    public int Row;
    public int Column;
    public Coord(int row, int column) { Row = row; Column = column; }
}

[Serializable]
public class MapCellData {
    public CellType CellType;
    public MapCellData(CellType cellType) { CellType = cellType; }
}

[Serializable]
public class ItemObjectData {
    public List<Coord> UsedCells;
    public Type ItemType;
    public float GrowingTime;
    public int Earning;
    public float TimeElapsed;
    public ItemObjectData(List<Coord> usedCells, Type itemType, float growingTime, int earning,
                          float timeElapsed) {
        UsedCells = usedCells; ItemType = itemType; GrowingTime = growingTime;
        Earning = earning; TimeElapsed = timeElapsed;
    }
}

public class ItemObject {}
public class Meat : ItemObject {}
public class MeatSquare : ItemObject {}
public class Patty : ItemObject {}
public class Ribs : ItemObject {}
public class Sausage : ItemObject {}
public class Steak : ItemObject {}
public class Stick : ItemObject {}
public class TBone : ItemObject {}
public class Brisket : ItemObject {}
public class Ham : ItemObject {}
public class Roast : ItemObject {}
public class Hog : ItemObject {}

[Serializable]
public class GameData {
    public int highScore;
    public int numberOfSessions;
    public int money;
    public string playerName;
    public bool adsDisabled;
    public string version;
    public int level;
    public int stage;
    public bool audioMuted;
    public bool hapticMuted;
    public int AttemptCount;
    public Dictionary<string, int> UpgradeData;
    public Dictionary<Coord, MapCellData> MapCells;
    public Dictionary<Coord, ItemObjectData> ItemObjects;
    public bool HasBonusTutorialShown;
    public List<string> UnlockedItems;
    public List<int> levelStartEventLevels;
    public List<int> levelEndEventLevels;
    public List<int> levelFailEventLevels;

    public enum EventType { Start = 0, End = 1, Fail = 2 }

    public GameData() {
        money = 15;
        playerName = "Player 1";
        AttemptCount = 1;
        UpgradeData = new Dictionary<string, int>();
        MapCells = new Dictionary<Coord, MapCellData>();
        ItemObjects = new Dictionary<Coord, ItemObjectData>();
        UnlockedItems = new List<string>();
        levelStartEventLevels = new List<int>();
        levelEndEventLevels = new List<int>();
        levelFailEventLevels = new List<int>();
    }
}

public static class Peer {
    static readonly string[] Kinds = { "Meat", "MeatSquare", "Patty", "Ribs", "Sausage", "Steak",
                                       "Stick", "TBone" };

    static Type Kind(string name) { return typeof(GameData).Assembly.GetType(name, true); }

    static List<Coord> Footprint(int row, int column, int rows, int columns) {
        var cells = new List<Coord>();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) cells.Add(new Coord(row + r, column + c));
        return cells;
    }

    // Keep in step with tests/peer/PeerCases.cpp.
    static GameData Make(string name) {
        var d = new GameData();
        if (name == "fresh") return d;
        if (name == "rich") {
            string shared = "Grillmeister Jöns 🍖";
            d.highScore = 123456;
            d.numberOfSessions = 42;
            d.money = 2147000000;
            d.playerName = shared;
            d.adsDisabled = true;
            d.version = null;
            d.level = 7;
            d.stage = 3;
            d.audioMuted = true;
            d.hapticMuted = true;
            d.AttemptCount = 5;
            d.UpgradeData.Add("Speed", 2);
            d.UpgradeData.Add("Income", 1);
            d.UpgradeData.Add("Größe", 0);
            d.UpgradeData.Remove("Income");
            d.UpgradeData.Add(shared, 3);
            d.UpgradeData["Speed"] = 4;
            for (int r = 0; r < 6; ++r)
                for (int c = 0; c < 6; ++c)
                    d.MapCells.Add(new Coord(r, c), new MapCellData((CellType)((r * 6 + c) % 3)));
            d.MapCells.Remove(new Coord(0, 1));
            d.MapCells[new Coord(0, 0)] = new MapCellData(CellType.Filled);
            d.MapCells.Add(new Coord(9, 9), new MapCellData(CellType.Locked));
            for (int i = 0; i < Kinds.Length; ++i) {
                int rows = 1 + i % 2, columns = 1 + i % 3;
                var cells = Footprint(3 * i, 2 * i, rows, columns);
                if (i == 0) {
                    // capacity 8, size 4, a stale entry past the size
                    for (int k = 0; k < 4; ++k) cells.Add(new Coord(40 + k, 41 + k));
                    cells.RemoveAt(4);
                }
                d.ItemObjects.Add(new Coord(3 * i, 2 * i),
                                  new ItemObjectData(cells, Kind(Kinds[i]), 10.5f + i, 10 * (i + 1),
                                                     i == 3 ? 1.0f / 3.0f : 0.25f * i));
            }
            d.ItemObjects.Remove(new Coord(6, 4));
            d.ItemObjects.Add(new Coord(60, 61),
                              new ItemObjectData(Footprint(60, 61, 2, 2), Kind("Patty"), 99.75f, 1,
                                                 -0.0f));
            d.HasBonusTutorialShown = true;
            d.UnlockedItems.Add("Patty");
            d.UnlockedItems.Add(shared);
            d.UnlockedItems.Add("Steak");
            d.UnlockedItems.Add(shared);
            d.UnlockedItems.Add("Ribs");
            for (int i = 1; i <= 5; ++i) d.levelStartEventLevels.Add(i);
            d.levelEndEventLevels.Add(1);
            d.levelEndEventLevels.Add(2);
            d.levelEndEventLevels.Clear();
            d.levelEndEventLevels.Add(3);
            d.levelFailEventLevels = null;
            return d;
        }
        if (name == "nulls") {
            d.playerName = null;
            d.version = "1.2.3";
            d.UpgradeData = null;
            d.MapCells.Add(new Coord(1, 2), null);
            d.MapCells.Add(new Coord(-3, 2147483647), new MapCellData(CellType.Empty));
            d.ItemObjects.Add(new Coord(0, 0), new ItemObjectData(null, null, 1.5f, -7, 0.0f));
            d.ItemObjects.Add(new Coord(4, 4), new ItemObjectData(new List<Coord>(), Kind("Stick"),
                                                                  2.0f, 3, 1.0f));
            d.ItemObjects.Add(new Coord(5, 5), new ItemObjectData(null, Kind("Stick"), 0, 0, 0));
            d.UnlockedItems = null;
            d.levelStartEventLevels = null;
            d.levelEndEventLevels = null;
            d.levelFailEventLevels = null;
            return d;
        }
        if (name == "large") {
            d.version = "0.1.0";
            d.money = 1000000;
            for (int i = 0; i < 10; ++i) d.UpgradeData.Add("Upgrade" + i, i);
            for (int r = 0; r < 100; ++r)
                for (int c = 0; c < 100; ++c)
                    d.MapCells.Add(new Coord(r, c), new MapCellData((CellType)((r + c) % 3)));
            for (int k = 0; k < 2500; ++k) {
                int row = 2 * (k / 50), column = 2 * (k % 50);
                d.ItemObjects.Add(new Coord(row, column),
                                  new ItemObjectData(Footprint(row, column, 2, 2), Kind(Kinds[k % 8]),
                                                     30 + k % 17, k, (k % 100) * 0.5f));
            }
            for (int i = 0; i < 1000; ++i) d.UnlockedItems.Add("Item" + i);
            for (int i = 0; i < 1000; ++i) {
                d.levelStartEventLevels.Add(i + 1);
                d.levelEndEventLevels.Add(i + 1);
                d.levelFailEventLevels.Add(i % 7 + 1);
            }
            return d;
        }
        throw new ArgumentException("unknown case " + name);
    }

    static object Field(object o, string name) {
        return o.GetType().GetField(name, BindingFlags.NonPublic | BindingFlags.Instance).GetValue(o);
    }

    static string Str(string s) {
        if (s == null) return "null";
        var sb = new StringBuilder("\"");
        foreach (byte b in Encoding.UTF8.GetBytes(s)) {
            if (b < 0x20 || b == '"' || b == '\\' || b >= 0x7f) sb.AppendFormat("\\x{0:x2}", b);
            else sb.Append((char)b);
        }
        return sb.Append('"').ToString();
    }

    static string F(float f) {
        return BitConverter.ToInt32(BitConverter.GetBytes(f), 0).ToString("x8");
    }

    static void DictHead<K, V>(StringBuilder o, string name, Dictionary<K, V> d) {
        if (d == null) { o.Append(name).Append(" null\n"); return; }
        var buckets = (int[])Field(d, "_buckets");
        o.AppendFormat("{0} count={1} version={2} hashsize={3}\n", name, d.Count, Field(d, "_version"),
                       buckets == null ? 0 : buckets.Length);
    }

    static void ListHead<T>(StringBuilder o, string name, List<T> l) {
        o.AppendFormat("{0} size={1} capacity={2} version={3}", name, l.Count, l.Capacity,
                       Field(l, "_version"));
    }

    static void IntList(StringBuilder o, string name, List<int> l) {
        if (l == null) { o.Append(name).Append(" null\n"); return; }
        ListHead(o, name, l);
        var items = (int[])Field(l, "_items");
        foreach (int v in items) o.Append(' ').Append(v);
        o.Append('\n');
    }

    public static string Canonical(GameData d) {
        var o = new StringBuilder();
        o.AppendFormat("highScore {0}\nnumberOfSessions {1}\nmoney {2}\nplayerName {3}\n", d.highScore,
                       d.numberOfSessions, d.money, Str(d.playerName));
        o.AppendFormat("adsDisabled {0}\nversion {1}\nlevel {2}\nstage {3}\n", d.adsDisabled ? 1 : 0,
                       Str(d.version), d.level, d.stage);
        o.AppendFormat("audioMuted {0}\nhapticMuted {1}\nAttemptCount {2}\n", d.audioMuted ? 1 : 0,
                       d.hapticMuted ? 1 : 0, d.AttemptCount);
        DictHead(o, "UpgradeData", d.UpgradeData);
        if (d.UpgradeData != null)
            foreach (var e in d.UpgradeData) o.AppendFormat("  {0} {1}\n", Str(e.Key), e.Value);
        DictHead(o, "MapCells", d.MapCells);
        if (d.MapCells != null)
            foreach (var e in d.MapCells)
                o.AppendFormat("  {0},{1} {2}\n", e.Key.Row, e.Key.Column,
                               e.Value == null ? "null" : ((int)e.Value.CellType).ToString());
        DictHead(o, "ItemObjects", d.ItemObjects);
        if (d.ItemObjects != null)
            foreach (var e in d.ItemObjects) {
                o.AppendFormat("  {0},{1}", e.Key.Row, e.Key.Column);
                var v = e.Value;
                if (v == null) { o.Append(" null\n"); continue; }
                o.AppendFormat(" {0} {1} {2} {3}", v.ItemType == null ? "null" : v.ItemType.FullName,
                               F(v.GrowingTime), v.Earning, F(v.TimeElapsed));
                if (v.UsedCells == null) { o.Append(" cells null\n"); continue; }
                o.Append(' ');
                ListHead(o, "cells", v.UsedCells);
                foreach (var c in (Coord[])Field(v.UsedCells, "_items"))
                    o.AppendFormat(" {0},{1}", c.Row, c.Column);
                o.Append('\n');
            }
        o.AppendFormat("HasBonusTutorialShown {0}\n", d.HasBonusTutorialShown ? 1 : 0);
        if (d.UnlockedItems == null) o.Append("UnlockedItems null\n");
        else {
            ListHead(o, "UnlockedItems", d.UnlockedItems);
            foreach (var s in d.UnlockedItems) o.Append(' ').Append(Str(s));
            o.Append('\n');
        }
        IntList(o, "levelStartEventLevels", d.levelStartEventLevels);
        IntList(o, "levelEndEventLevels", d.levelEndEventLevels);
        IntList(o, "levelFailEventLevels", d.levelFailEventLevels);
        return o.ToString();
    }

    static int Main(string[] args) {
        var stdout = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
        stdout.NewLine = "\n";
        try {
            if (args.Length == 3 && args[0] == "write") {
                var data = Make(args[1]);
                using (var f = File.Create(args[2])) new BinaryFormatter().Serialize(f, data);
            } else if (args.Length == 2 && args[0] == "dump") {
                object root;
                using (var f = File.OpenRead(args[1])) root = new BinaryFormatter().Deserialize(f);
                stdout.Write(Canonical((GameData)root));
            } else if (args.Length == 2 && args[0] == "case") {
                stdout.Write(Canonical(Make(args[1])));
            } else if (args.Length == 3 && args[0] == "bench") {
                return Bench(args[1], int.Parse(args[2]));
            } else {
                Console.Error.WriteLine("usage: peer write CASE OUT | dump FILE | case CASE");
                return 2;
            }
        } catch (Exception e) {
            Console.Error.WriteLine(e);
            return 1;
        }
        stdout.Flush();
        return 0;
    }

    // Times saving and loading CASE `rounds` times in memory, best round of each.
    static int Bench(string name, int rounds) {
        var data = Make(name);
        var bf = new BinaryFormatter();
        byte[] bytes = null;
        double bestSave = double.MaxValue, bestLoad = double.MaxValue;
        for (int i = 0; i < rounds; ++i) {
            var sw = System.Diagnostics.Stopwatch.StartNew();
            var ms = new MemoryStream();
            bf.Serialize(ms, data);
            bytes = ms.ToArray();
            bestSave = Math.Min(bestSave, sw.Elapsed.TotalMilliseconds);
            sw.Restart();
            var back = (GameData)bf.Deserialize(new MemoryStream(bytes));
            bestLoad = Math.Min(bestLoad, sw.Elapsed.TotalMilliseconds);
            if (back.MapCells.Count != data.MapCells.Count) return 1;
        }
        Console.WriteLine("mono {0}: {1} bytes, save {2:F3} ms, load {3:F3} ms", name, bytes.Length,
                          bestSave, bestLoad);
        return 0;
    }
}
