#include <iostream>

int main() {
    std::cout << "store-sim: nothing to run yet\n";
    return 0;
}
