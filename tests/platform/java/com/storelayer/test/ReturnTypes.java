package com.storelayer.test;

/**
 * One method per Java result type, as an instance and as a static method (prefixed "s"), each
 * answering from its argument: a call that took the JNI entry of another type, or read the
 * wrong part of its result, gives a wrong value.
 */
public class ReturnTypes {
    public static int received;

    public void nothing(int v) { received += v; }
    public boolean yes(int v) { return v > 0; }
    public byte aByte(int v) { return (byte) v; }
    public char aChar(int v) { return (char) v; }
    public short aShort(int v) { return (short) v; }
    public int anInt(int v) { return v * 2; }
    public long aLong(int v) { return v * 4_000_000_000L; }
    public float aFloat(int v) { return v + 0.5f; }
    public double aDouble(int v) { return v + 0.25; }
    public String text(int v) { return "t" + v; }
    public Integer boxed(int v) { return v; }

    public static void snothing(int v) { received += v; }
    public static boolean syes(int v) { return v > 0; }
    public static byte saByte(int v) { return (byte) v; }
    public static char saChar(int v) { return (char) v; }
    public static short saShort(int v) { return (short) v; }
    public static int sanInt(int v) { return v * 2; }
    public static long saLong(int v) { return v * 4_000_000_000L; }
    public static float saFloat(int v) { return v + 0.5f; }
    public static double saDouble(int v) { return v + 0.25; }
    public static String stext(int v) { return "t" + v; }
    public static Integer sboxed(int v) { return v; }
}
