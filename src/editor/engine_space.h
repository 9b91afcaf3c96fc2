#pragma once
// Internal to src/editor: an engine space of its own for a reader that works below the database
// object (the punctuation loader, the index-term lookup): taken when the object is made, its
// files closed and the space given back to the engine when it goes.
class EngineSpace {
 public:
  EngineSpace();
  ~EngineSpace();
  EngineSpace(const EngineSpace&) = delete;
  EngineSpace& operator=(const EngineSpace&) = delete;

  int Handle() const { return space_; }

 private:
  int space_ = 0;
};
