#pragma once

// Fakes of the services the commands use, for tests that look at what a
// command handed them.

#include <string>
#include <vector>

#include "app/background_history.h"
#include "app/commands.h"
#include "services/clipboard.h"
#include "services/user_messages.h"

namespace sorvane {

class FakeClipboard final : public Clipboard {
 public:
  void put_picture(const PixelRaster& picture) override { put.push_back(picture); }
  IncomingPicture incoming() const override { return held; }

  std::vector<PixelRaster> put;  // every picture put, in order
  IncomingPicture held;          // what a paste finds
};

class RecordedMessages final : public UserMessages {
 public:
  struct Message {
    std::string title;
    std::string text;
  };
  void warn(QWidget*, const std::string& title, const std::string& text) override {
    shown.push_back({title, text});
  }
  std::vector<Message> shown;
};

// Both fakes and an undo history, and a binder that binds the commands to
// them.
struct FakeServices {
  FakeClipboard clipboard;
  RecordedMessages messages;
  BackgroundHistory history;
  CommandServices all() { return {clipboard, messages, history}; }
  HandlerBinder binder() { return command_handler_binder(all()); }
};

}  // namespace sorvane
