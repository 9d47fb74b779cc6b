#pragma once

namespace vcl {

// Long work of the window's own calls this now and then: while a command runs, the window
// answers meanwhile, where its toolkit lets it.
void KeepAnswering();

}  // namespace vcl
