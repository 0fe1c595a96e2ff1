// Posts the hall-of-fame record to the server on a worker thread. Lua start-up
// creates the one instance and Lua shutdown deletes it.
#pragma once

class TrophySender {
 public:
  TrophySender();
  TrophySender(const TrophySender&) = delete;
  TrophySender& operator=(const TrophySender&) = delete;
  virtual ~TrophySender();
};
