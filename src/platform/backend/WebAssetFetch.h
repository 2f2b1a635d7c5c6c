#pragma once

namespace tess {

// Brings asset files the page was served without from beside the page (assets/RELATIVE, through
// the offline worker, which keeps them once they came) into the assets folder in memory. The
// packed assets' fetchable.txt lists them, one a line; no other file is asked for.
void InstallWebAssetFetch();
// While a scenario runs, the whole of it inside one call of the page's frame, no answer could
// come before it ends: the files are then fetched at once, the call waiting for them.
void WebAssetFetchAtOnce(bool atOnce);

} // namespace tess
