#pragma once

namespace kv {

// Sets up libcurl's global state once per process (left for the process to end); false, with
// the reason logged, when it cannot. Call it on the main thread before any request.
bool curlLibraryReady();

}  // namespace kv
