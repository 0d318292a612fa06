// The command-line benchmark's peer: a Qt Core program that prints a line.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    std::puts("Qt Core peer");
}
