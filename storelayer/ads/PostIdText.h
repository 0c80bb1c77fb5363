#pragma once

#include <mutex>
#include <string>
#include <utility>

#include "storelayer/platform/java/JObjectRef.h"

namespace store {

// A placement id as a load hands it to Java: the text, and its java.lang.String, made by the
// first load that passes it and then passed again by every load of the same id, so that a load
// converts no text. Shared by the loads in flight (ADBridge::SharedPostId). Safe from any thread.
class PostIdText {
  public:
    explicit PostIdText(std::string text) : text_(std::move(text)) {}
    PostIdText(const PostIdText&) = delete;
    PostIdText& operator=(const PostIdText&) = delete;

    const std::string& Text() const noexcept { return text_; }
    // The Java String of the text, made on the first call; a failure to make it (no JVM, a
    // Java exception) throws and leaves it to the next call.
    const JObjectRef& Java() const;

  private:
    const std::string text_;
    mutable std::once_flag made_;
    mutable JObjectRef java_;
};

}  // namespace store
