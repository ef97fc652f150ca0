/*
 * Reads the answer in one pass, handing its lines one by one to the grammar, which can end the
 * reading early.
 */
#include "answer/PlainReader.h"

#include <cstring>
#include <string_view>

#include "answer/AnswerGrammar.h"
#include "answer/InputDescriptor.h"
#include "answer/SolutionInput.h"

Kripke::Outcome PlainReader::read(InputDescriptor& input) {
    AnswerGrammar grammar(model, model.lineObserver);
    SolutionInput lines(input, blockBytes);
    for (std::string_view run; !(run = lines.nextLines()).empty();) {
        const char* const runEnd = run.data() + run.size();
        for (const char* line = run.data(); line < runEnd;) {
            // A line feed is found here each time: nextLines gives whole lines only, and adds the
            // last feed itself when the input lacks it.
            const char* lineEnd =
                static_cast<const char*>(std::memchr(line, '\n', std::size_t(runEnd - line)));
            const bool lineFeedAdded = lineEnd + 1 == runEnd && lines.lastLineFeedAdded();
            if (!grammar.readLine(line, lineEnd, lineFeedAdded))
                return *grammar.endingOutcome();
            line = lineEnd + 1;
        }
    }
    if (lines.hasFailed())
        return grammar.endUnreadable(input.error());
    return grammar.finish(0);
}
