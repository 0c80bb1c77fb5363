package com.storelayer.bridge;

import java.io.PrintWriter;
import java.io.StringWriter;

/** What the native side reports of a Java exception: class, message and stack trace. */
final class Throwables {
    private Throwables() {}

    static String[] describe(Throwable error) {
        StringWriter trace = new StringWriter();
        PrintWriter writer = new PrintWriter(trace);
        error.printStackTrace(writer);
        writer.flush();
        return new String[] {error.getClass().getName(), error.getMessage(), trace.toString()};
    }
}
