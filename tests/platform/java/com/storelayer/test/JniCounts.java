package com.storelayer.test;

import java.lang.management.ManagementFactory;
import javax.management.ObjectName;

/** The JNI reference counts as the JVM's own diagnostics report them (a thread dump's tail). */
public final class JniCounts {
    private JniCounts() {}

    private static String threadDump() throws Exception {
        return (String) ManagementFactory.getPlatformMBeanServer().invoke(
                new ObjectName("com.sun.management:type=DiagnosticCommand"), "threadPrint",
                new Object[] {new String[0]}, new String[] {String[].class.getName()});
    }

    private static int after(String text, String label) {
        int start = text.lastIndexOf(label);
        if (start < 0) throw new IllegalStateException("no '" + label + "' in the thread dump");
        start += label.length();
        int end = start;
        while (end < text.length() && Character.isDigit(text.charAt(end))) end++;
        return Integer.parseInt(text.substring(start, end));
    }

    /** Live JNI global references of the whole JVM. */
    public static int globalRefs() throws Exception {
        return after(threadDump(), "JNI global refs: ");
    }

    /** Live JNI weak global references of the whole JVM. */
    public static int weakRefs() throws Exception {
        return after(threadDump(), "weak refs: ");
    }
}
