#pragma once

#include <string>
#include <vector>

#include "storelayer/platform/Text.h"

namespace store::desktop {

class TextBox final : public TextDisplay {
  public:
    void SetText(const std::string& text) override { text_ = text; }
    std::string Text() const override { return text_; }

  private:
    std::string text_;
};

class InputBox final : public TextInput {
  public:
    void SetText(const std::string& text) override { text_ = text; }
    std::string Text() const override { return text_; }

  private:
    std::string text_;
};

// A screen rectangle in pixels, origin bottom-left; contains its left and bottom edges.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool Contains(Vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
};

struct TextLink {
    std::string text;
    ScreenRect area;  // where the link's text is laid out on screen
};

// A rich text whose links have been laid out: each link has its text and its screen area.
class RichTextBox final : public RichText {
  public:
    // The first link whose area holds the position, or -1.
    int FindLinkAt(Vec2 screenPosition) const override;
    std::string LinkText(int index) const override;

    void SetText(std::string text) { text_ = std::move(text); }
    const std::string& Text() const { return text_; }
    void SetLinks(std::vector<TextLink> links) { links_ = std::move(links); }
    const std::vector<TextLink>& Links() const { return links_; }

  private:
    std::string text_;
    std::vector<TextLink> links_;
};

}  // namespace store::desktop
