package com.storelayer.bench;

/** The call measured by the bridge benchmark. */
public final class Adder {
    public int add(int a, int b) {
        return a + b;
    }
}
