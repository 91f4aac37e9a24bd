// Durability of the data folder. On the desktop a file renamed into place is already on disk; the
// browser build keeps the data folder in the page's own storage (IndexedDB) and copies the folder
// there when asked.
#pragma once

namespace Match3::Platform {

// Makes the data folder's finished writes survive the page; nothing to do on the desktop.
void PersistFiles();

}  // namespace Match3::Platform
