package corpus;

/** A class named like the base it extends from another package. */
public class ArrayList<E> extends java.util.ArrayList<E> {
  private static final long serialVersionUID = 1L;

  E second() { return get(1); }
}
