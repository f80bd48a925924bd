#pragma once
// A switch that makes the preference store's files refuse every write as a full disk does, so
// tests and the drive mode can play a full disk without root or a small mount. The store opens
// its files through a thin layer over SQLite's own file access (VfsName) that asks the switch
// before each write; with the switch off the layer only passes calls through.
namespace eng {

class WriteFaults {
public:
    // On: every write, truncation and sync of a store file fails with "database or disk is full".
    static void SetDiskFull(bool on);
    static bool DiskFull();
    // The name of the file layer to open SQLite files with (registered on first use).
    static const char* VfsName();
};

}  // namespace eng
