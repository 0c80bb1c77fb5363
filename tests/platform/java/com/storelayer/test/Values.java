package com.storelayer.test;

/** Overloads that a text handler and an object handler could both serve. */
public interface Values {
    void onValue(String text);

    void onValue(Object value);
}
