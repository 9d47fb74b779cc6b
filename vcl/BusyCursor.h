#pragma once

namespace vcl {

// The system's busy cursor while work that the user waits for runs; nothing for work too small
// to notice. Nested ones leave the cursor as the outermost found it.
class BusyCursor {
 public:
  explicit BusyCursor(bool busy);
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
  ~BusyCursor();

 private:
  bool busy_;
};

}  // namespace vcl
