/*
 * Turns the text of a driver script into steps, settings and a list of mistakes. Each line is cut
 * into words, the first word picks a form from the step table, and that form's reader takes the
 * rest through StepArguments. A line with a mistake is reported and skipped while reading goes on,
 * so one pass finds mistakes on several lines.
 */
#include "app/drive/Script.h"

#include <optional>
#include <span>

#include "app/drive/ScriptTokens.h"
#include "app/drive/StepArguments.h"
#include "app/drive/Steps.h"

namespace kv::app::drive {
namespace {

std::string transcriptText(std::span<const Token> words) {
  std::string text;
  for (const Token& word : words) {
    text += text.empty() ? "" : " ";
    text += word.quoted ? quotedText(word.text) : word.text;
  }
  return text;
}

}  // namespace

ScriptReading readScript(std::string_view text) {
  ScriptReading reading;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A last line without a newline gives npos; the text is then emptied, which ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

    std::string problem;
    const std::optional<std::vector<Token>> words = tokenize(line, problem);
    if (!words) {
      reading.errors.push_back({number, problem});
      continue;
    }
    if (words->empty()) continue;
    const Token& name = words->front();
    // A step's name must be a bare word: "wait" in quotes is reported as unknown.
    const StepForm* form = name.quoted ? nullptr : findStepForm(name.text);
    if (!form) {
      reading.errors.push_back(
          {number, "unknown step " + quotedText(name.text) + " (steps: " + stepNames() + ")"});
      continue;
    }
    StepArguments arguments(form->name, form->usage(), std::span(*words).subspan(1));
    StepPtr step;
    if (form->setUp) {
      form->setUp(arguments, reading.script.settings);
    } else {
      step = form->read(arguments);
    }
    // Words left over count as a mistake too, so this must come before failed() is asked.
    arguments.finish();
    if (arguments.failed()) {
      reading.errors.push_back({number, arguments.error() + " (" + arguments.usage() + ")"});
      continue;
    }
    Script& script = reading.script;
    script.draws = script.draws || form->draws;
    // A set-up line such as the seed also locks the frames, though its row in the table does not
    // say so.
    script.frameLocked = script.frameLocked || form->frameLocked || form->setUp;
    if (step) script.steps.push_back({number, transcriptText(*words), std::move(step)});
  }
  return reading;
}

}  // namespace kv::app::drive
