// A file layer over SQLite's own one ("unix") that gathers the frames a
// commit appends to the write-ahead journal and hands them to the kernel in
// one write, instead of two writes a page. System calls are the main cost of
// a small commit, so this makes a committed write a fraction of its cost.
//
// Nothing else changes: the frames of a commit reach the journal file (the
// kernel's cache) before SQLite publishes the commit to other connections,
// within the same call that writes the commit's last frame, so a commit that
// returned survives the process being killed, and a failed write is reported
// to SQLite as before. Frames of a transaction not yet committed may wait in
// memory; nobody reads them before the commit, and this connection's own
// reads, syncs and size queries write them out first.
#pragma once

namespace ludramek::sqlite {

// The name of the layer as a VFS, registered on first call (not as the
// default); nullptr when it could not be registered (then SQLite's default
// serves, unchanged).
const char* walGatheringVfs();

} // namespace ludramek::sqlite
