package com.storelayer.tests;

import java.util.AbstractList;

/** A list of 0, 1, 2, ... whose get fails at one index, or whose size fails. */
public class ThrowingList extends AbstractList<Integer> {
    private final int size;
    private final int failingIndex;
    private final boolean sizeFails;

    public ThrowingList(int size, int failingIndex, boolean sizeFails) {
        this.size = size;
        this.failingIndex = failingIndex;
        this.sizeFails = sizeFails;
    }

    @Override
    public Integer get(int index) {
        if (index == failingIndex) {
            throw new IllegalStateException("get(" + index + ") failed");
        }
        return index;
    }

    @Override
    public int size() {
        if (sizeFails) {
            throw new IllegalStateException("size() failed");
        }
        return size;
    }
}
