#pragma once
// The strategy guide, panel "StrategyDialog": the guide of the display language, escapes
// decoded, in a scroll view. The month's report ("MonthReportDialog") is the same sheet with the
// report's lines (`shownText`, set before the panel starts) in place of the guide. Each paragraph
// gets a label of its own (styled like `content`, which takes the first), so no single label has to
// hold the whole long text.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "framework/ui/dialog_script.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class StrategyDialogScript : public DialogScript {
  public:
    engine::Ref<engine::Text> content;
    engine::Ref<engine::GameObject> button;
    std::optional<std::string> shownText;  // shown instead of the guide

    // "Language/strategy_" + zh (code 1), jp (code 3) or hk (any other code).
    static std::string ResourceFor(int languageCode);
    // The guide's text as shown: the resource with its escapes decoded; empty when missing.
    static std::string GuideText(int languageCode);
    // A section heading of the guide: "【…】" or a numeral and "、" ("十二、计略").
    static bool IsHeading(const std::string& line);
    engine::Color headingColor{0.56f, 0.11f, 0.11f, 1};

    void Created() override;
    void Start() override;
    void OnClick(const std::string& btnName) override;

    // The paragraph labels (content first).
    std::vector<engine::Text*> Paragraphs() const;

  private:
    void ShowText(const std::string& text);
    std::vector<engine::Ref<engine::Text>> paragraphs_;
    struct BodyStyle {
        engine::Color color;
        bool bold = false;
    };
    std::optional<BodyStyle> bodyStyle_;
};
