package com.storelayer.desktop;

import android.app.Activity;
import java.io.IOException;
import java.lang.reflect.Constructor;
import java.lang.reflect.Field;
import java.lang.reflect.Member;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.Collections;
import java.util.Enumeration;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Set;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;

/**
 * What the Android stand-ins declare that an app can reach (public and protected classes and
 * members of their android.* classes), one line each, tab-separated, lines joined by '\n', for
 * tests that hold it against Android's API list:
 *
 * <pre>
 * class   NAME  INTERFACE(0|1)  ABSTRACT(0|1)  SUPERCLASS  INTERFACES(,)
 * ctor    CLASS  PARAMETERS(,)  OVERLOADS(;)
 * method  CLASS  NAME  PARAMETERS(,)  RETURN  STATIC(0|1)  OVERLOADS(;)
 * field   CLASS  NAME  TYPE  STATIC(0|1)  FINAL(0|1)
 * </pre>
 *
 * OVERLOADS are the parameter lists of the constructors, or the methods of that name and
 * staticness, of the same arity that the class offers, its own and inherited.
 */
public final class StandInSurface {
    private StandInSurface() {}

    public static String describe() throws IOException, ClassNotFoundException {
        List<String> lines = new ArrayList<>();
        for (Class<?> cls : standInClasses()) {
            if (!reachable(cls.getModifiers())) continue;
            describeClass(cls, lines);
        }
        return String.join("\n", lines);
    }

    private static List<Class<?>> standInClasses() throws IOException, ClassNotFoundException {
        List<String> names = new ArrayList<>();
        String jar = Activity.class.getProtectionDomain().getCodeSource().getLocation().getPath();
        try (JarFile file = new JarFile(jar)) {
            Enumeration<JarEntry> entries = file.entries();
            while (entries.hasMoreElements()) {
                String entry = entries.nextElement().getName();
                if (entry.startsWith("android/") && entry.endsWith(".class")) {
                    names.add(entry.substring(0, entry.length() - 6).replace('/', '.'));
                }
            }
        }
        Collections.sort(names);
        List<Class<?>> classes = new ArrayList<>();
        for (String name : names) {
            Class<?> cls = Class.forName(name, false, Activity.class.getClassLoader());
            if (!cls.isSynthetic() && !cls.isAnonymousClass()) classes.add(cls);
        }
        return classes;
    }

    private static boolean reachable(int modifiers) {
        return Modifier.isPublic(modifiers) || Modifier.isProtected(modifiers);
    }

    private static boolean listed(Member member) {
        return reachable(member.getModifiers()) && !member.isSynthetic()
                && !(member instanceof Method && ((Method) member).isBridge());
    }

    private static String name(Class<?> type) {
        return type.getCanonicalName();
    }

    private static String names(Class<?>[] types) {
        StringBuilder text = new StringBuilder();
        for (Class<?> type : types) {
            if (text.length() > 0) text.append(',');
            text.append(name(type));
        }
        return text.toString();
    }

    private static String flag(boolean on) {
        return on ? "1" : "0";
    }

    private static void describeClass(Class<?> cls, List<String> lines) {
        Class<?> parent = cls.getSuperclass();
        lines.add(String.join("\t", "class", name(cls), flag(cls.isInterface()),
                flag(Modifier.isAbstract(cls.getModifiers()) && !cls.isInterface()),
                parent == null ? "" : name(parent), names(cls.getInterfaces())));
        for (Constructor<?> ctor : cls.getDeclaredConstructors()) {
            if (!listed(ctor)) continue;
            Set<String> overloads = new LinkedHashSet<>();
            for (Constructor<?> other : cls.getDeclaredConstructors()) {
                if (listed(other) && other.getParameterCount() == ctor.getParameterCount()) {
                    overloads.add(names(other.getParameterTypes()));
                }
            }
            lines.add(String.join("\t", "ctor", name(cls), names(ctor.getParameterTypes()),
                    String.join(";", overloads)));
        }
        for (Method method : cls.getDeclaredMethods()) {
            if (!listed(method)) continue;
            boolean isStatic = Modifier.isStatic(method.getModifiers());
            Set<String> overloads = new LinkedHashSet<>();
            for (Method other : visibleMethods(cls)) {
                if (other.getName().equals(method.getName())
                        && other.getParameterCount() == method.getParameterCount()
                        && Modifier.isStatic(other.getModifiers()) == isStatic) {
                    overloads.add(names(other.getParameterTypes()));
                }
            }
            lines.add(String.join("\t", "method", name(cls), method.getName(),
                    names(method.getParameterTypes()), name(method.getReturnType()),
                    flag(isStatic), String.join(";", overloads)));
        }
        for (Field field : cls.getDeclaredFields()) {
            if (!listed(field)) continue;
            int modifiers = field.getModifiers();
            lines.add(String.join("\t", "field", name(cls), field.getName(), name(field.getType()),
                    flag(Modifier.isStatic(modifiers)), flag(Modifier.isFinal(modifiers))));
        }
    }

    /** The public and protected methods of the class and its superclasses. */
    private static List<Method> visibleMethods(Class<?> cls) {
        List<Method> methods = new ArrayList<>();
        for (Method method : cls.getMethods()) {
            if (listed(method)) methods.add(method);
        }
        for (Class<?> c = cls; c != null; c = c.getSuperclass()) {
            for (Method method : c.getDeclaredMethods()) {
                if (listed(method) && Modifier.isProtected(method.getModifiers())) {
                    methods.add(method);
                }
            }
        }
        return methods;
    }
}
