// One application object for the whole test program: the message list's cross-thread calls need
// its event loop.
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

class Ambiente : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char nome[] = "model_tests";
        static char* argv[] = {nome, nullptr};
        app_ = new QCoreApplication(argc, argv);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QCoreApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const ambiente = ::testing::AddGlobalTestEnvironment(new Ambiente);

} // namespace
