#pragma once

// Fakes of the services the commands use, for tests that look at what a
// command handed them.

#include <string>
#include <vector>

#include "app/background_history.h"
#include "app/commands.h"
#include "services/clipboard.h"
#include "services/context_menu.h"
#include "services/user_messages.h"

namespace sorvane {

class FakeClipboard final : public Clipboard {
 public:
  bool put_picture(const PixelRaster& picture) override {
    if (held_open_elsewhere) return false;
    put.push_back(picture);
    return true;
  }
  bool put_picture_with_png(const PixelRaster& picture, const ByteBuffer& png) override {
    if (held_open_elsewhere) return false;
    put.push_back(picture);
    put_png.push_back(png);
    return true;
  }
  IncomingPicture incoming() const override { return held; }

  std::vector<PixelRaster> put;  // every picture put, in order
  std::vector<ByteBuffer> put_png;  // the PNG files put with them
  IncomingPicture held;          // what a paste finds
  bool held_open_elsewhere = false;  // another program keeps the clipboard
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

// Chooses the entry with the text it is told to choose (none: closes
// without a choice), and notes every menu shown.
class ScriptedMenu final : public ContextMenu {
 public:
  int choose(QWidget*, const QPoint&, const std::vector<MenuEntry>& entries) override {
    shown.push_back(entries);
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i].text == pick) return static_cast<int>(i);
    return -1;
  }
  std::string pick;
  std::vector<std::vector<MenuEntry>> shown;
};

// The fakes and an undo history, and a binder that binds the commands to
// them.
struct FakeServices {
  FakeClipboard clipboard;
  RecordedMessages messages;
  ScriptedMenu menu;
  BackgroundHistory history;
  CommandServices all() { return {clipboard, messages, menu, history}; }
  HandlerBinder binder() { return command_handler_binder(all()); }
};

}  // namespace sorvane
