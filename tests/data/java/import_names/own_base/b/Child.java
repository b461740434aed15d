package b;

// Base is b's own: a.Base is another class.
public class Child extends Base {
    public static void main(String[] args) {
        System.out.println(new Child().getClass().getSuperclass().getName());
    }
}
