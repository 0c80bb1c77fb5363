package com.storelayer.tests;

import java.util.Arrays;
import java.util.HashSet;
import java.util.Set;

/**
 * An application class loader that lacks some classes, as an app built without them would:
 * the hidden names are not found, everything else comes from the parent.
 */
public final class HidingClassLoader extends ClassLoader {
    private final Set<String> hidden;

    /** `hidden`: class names separated by commas; empty hides nothing. */
    public HidingClassLoader(ClassLoader parent, String hidden) {
        super(parent);
        this.hidden = new HashSet<>(Arrays.asList(hidden.split(",")));
    }

    @Override
    protected Class<?> loadClass(String name, boolean resolve) throws ClassNotFoundException {
        if (hidden.contains(name)) throw new ClassNotFoundException(name);
        return super.loadClass(name, resolve);
    }
}
