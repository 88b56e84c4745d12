// Linked into a test program whose tests all need the application (event loop, widgets): it
// exists before the first test runs.
#include <gtest/gtest.h>

#include "AplicacaoTeste.h"

namespace {

class AmbienteAplicacao : public ::testing::Environment {
public:
    void SetUp() override { teste::AplicacaoTeste(); }
};

[[maybe_unused]] ::testing::Environment* const ambiente =
    ::testing::AddGlobalTestEnvironment(new AmbienteAplicacao);

} // namespace
