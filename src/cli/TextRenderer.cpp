#include "cli/TextRenderer.h"

#include "cli/Verdict.h"

std::string TextRenderer::text(const Verdict& verdict) {
    return verdict.text + verdict.model + verdict.witness;
}
