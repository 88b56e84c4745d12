#include <gtest/gtest.h>

#include "Montagem.h"
#include "PalavrasReservadas.h"

// The words handed to every compilation are the ones the compiler refuses as names; the editor's
// completion list is the same words, in the same order, in bold.
TEST(PalavrasReservadas, CompilationAndCompletionLists) {
    const auto& palavras = PalavrasReservadas();
    const auto& completion = PalavrasReservadasCompletion();
    ASSERT_EQ(palavras.size(), 72u);
    ASSERT_EQ(completion.size(), palavras.size());
    EXPECT_EQ(palavras, teste::PalavrasReservadas());
    for (std::size_t i = 0; i < palavras.size(); ++i)
        EXPECT_EQ(completion[i], "\\style{+B}" + palavras[i]);
    EXPECT_EQ(completion.front(), "\\style{+B}var");
    EXPECT_EQ(completion.back(), "\\style{+B}always");
}
